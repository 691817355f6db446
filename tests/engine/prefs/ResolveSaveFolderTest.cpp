// ResolveSaveFolder: explicit folder, then $HIDESEEK_SAVE_DIR, then $XDG_DATA_HOME/hideseek,
// then $HOME/.local/share/hideseek; the folder is created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

namespace engine::prefs_test {
namespace {

// Sets or unsets an environment variable and restores it afterwards.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvVar() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    void Set(const std::string& v) const { ::setenv(name_, v.c_str(), 1); }
    void Unset() const { ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class ResolveSaveFolderTest : public ::testing::Test {
protected:
    EnvVar save_{"HIDESEEK_SAVE_DIR"}, xdg_{"XDG_DATA_HOME"}, home_{"HOME"};
    TempDir dir_;
    fs::path P(const char* sub) const { return dir_.path() / sub; }
};

TEST_F(ResolveSaveFolderTest, ExplicitFolderWins) {
    save_.Set(P("env").string());
    xdg_.Set(P("xdg").string());
    home_.Set(P("home").string());
    EXPECT_EQ(ResolveSaveFolder(P("explicit/nested")), P("explicit/nested"));
    EXPECT_TRUE(fs::is_directory(P("explicit/nested")));
    EXPECT_FALSE(fs::exists(P("env")));
}

TEST_F(ResolveSaveFolderTest, ThenHideseekSaveDir) {
    save_.Set(P("env").string());
    xdg_.Set(P("xdg").string());
    home_.Set(P("home").string());
    EXPECT_EQ(ResolveSaveFolder(), P("env"));
    EXPECT_TRUE(fs::is_directory(P("env")));
    EXPECT_FALSE(fs::exists(P("xdg")));
}

TEST_F(ResolveSaveFolderTest, ThenXdgDataHome) {
    save_.Unset();
    xdg_.Set(P("xdg").string());
    home_.Set(P("home").string());
    EXPECT_EQ(ResolveSaveFolder(), P("xdg") / "hideseek");
    EXPECT_TRUE(fs::is_directory(P("xdg") / "hideseek"));
    save_.Set("");  // empty counts as unset
    EXPECT_EQ(ResolveSaveFolder(), P("xdg") / "hideseek");
}

TEST_F(ResolveSaveFolderTest, ThenHome) {
    save_.Unset();
    xdg_.Unset();
    home_.Set(P("home").string());
    const fs::path expected = P("home") / ".local" / "share" / "hideseek";
    EXPECT_EQ(ResolveSaveFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    xdg_.Set("relative/dir");  // a relative XDG_DATA_HOME is ignored, as the XDG base directory rules say
    EXPECT_EQ(ResolveSaveFolder(), expected);
    xdg_.Set("");
    EXPECT_EQ(ResolveSaveFolder(), expected);
}

TEST_F(ResolveSaveFolderTest, UncreatableFolderIsLoggedAndReturned) {
    WriteBytes(P("plainfile"), "x");
    LogCapture log;
    fs::path got;
    ASSERT_NO_THROW(got = ResolveSaveFolder(P("plainfile") / "sub"));
    EXPECT_EQ(got, P("plainfile") / "sub");
    EXPECT_EQ(log.LinesAt("error").size(), 1u);
    // And the store on it still works, in memory.
    auto prefs = Prefs::Open(got);
    EXPECT_TRUE(prefs->Path().empty());
}

}  // namespace
}  // namespace engine::prefs_test
