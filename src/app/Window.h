#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace hideseek::app {

// The SDL window with its OpenGL 3.3 core context and the ImGui backends.
class Window {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Hide and Seek";
        bool vsync = true;
        bool hidden = false;  // for screenshots on machines without a display
        int msaa = -1;        // samples per pixel; 0 or 1 turns multisampling off; < 0: kAutoSamples
                              // unless the OpenGL is a software rasteriser, then none
    };
    static constexpr int kAutoSamples = 4;
    // Whether a GL_RENDERER string names a software rasteriser (Mesa's llvmpipe and the like).
    static bool IsSoftwareRenderer(std::string_view renderer);

    // Null with a logged reason when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pumps events into ImGui; false once the user closed the window.
    bool PollEvents();
    void BeginFrame();  // starts the ImGui frame
    // Renders ImGui and swaps; with a path, first writes the finished frame to that PNG file.
    void EndFrame(const std::string& screenshotPath = {});
    // EndFrame in two steps: the UI drawn into the back buffer, then the screenshot and the swap.
    void DrawUi();
    void Present(const std::string& screenshotPath = {});
    // Where the window's top-left corner stands on the screen, in screen pixels.
    void ScreenPosition(int& x, int& y) const;
    // The app went to the background (true: minimised, or the platform's background event) or came
    // back (false), in order, since the last call.
    std::vector<bool> TakePauseChanges() { return std::exchange(pauseChanges_, {}); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Window() = default;
    bool SaveScreenshot(const std::string& path) const;
    SDL_Window* window_ = nullptr;
    std::vector<bool> pauseChanges_;
    void* glContext_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace hideseek::app
