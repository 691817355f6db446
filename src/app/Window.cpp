/*
 * Opens an SDL window with an OpenGL context and ImGui on top, and runs the frame around them.
 * After Open, a frame goes PollEvents, BeginFrame, the caller's UI, then EndFrame, or DrawUi and
 * Present when something must happen between drawing and swapping. PollEvents also gathers the
 * pause changes that TakePauseChanges hands over, and refreshes the pixel size that screenshots
 * use. The destructor takes everything down again, SDL included.
 */
#include "app/Window.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

namespace hideseek::app {

bool Window::IsSoftwareRenderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

// A failing path logs SDL's message first, because later SDL calls can replace it, and then undoes
// what was made so far. The attributes are set ahead of SDL_CreateWindow, which picks the pixel
// format from them.
std::unique_ptr<Window> Window::Open(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        spdlog::error("Cannot start the video system: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const bool automatic = options.msaa < 0;
    const int samples = automatic ? kAutoSamples : options.msaa;
    const bool msaa = samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa ? samples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
    if (!sdlWindow) {
        // Some drivers refuse multisampling; try once without it.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    }
    if (!sdlWindow) {
        spdlog::error("Cannot open a window: {}", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(sdlWindow);
    if (!gl) {
        spdlog::error("Cannot create an OpenGL 3.3 context: {}", SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, gl);
    if (automatic && msaa) {
        // A software rasteriser spends about twice the time on a multisampled frame (2 samples cost
        // as much as 4): there the window goes without.
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (IsSoftwareRenderer(renderer ? renderer : "")) {
            spdlog::info("Software OpenGL ({}): no multisampling (--msaa asks for it)", renderer);
            // The sample count is fixed when the window is made, so window and context are made
            // anew. With msaa at 0 the nested call is no longer automatic and cannot come back
            // here.
            SDL_GL_DeleteContext(gl);
            SDL_DestroyWindow(sdlWindow);
            Options plain = options;
            plain.msaa = 0;
            return Open(plain);
        }
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of the UI layout is saved
    ImGui::StyleColorsDark();
    ImGui::GetStyle().FrameRounding = 6.0f;
    ImGui::GetStyle().WindowRounding = 8.0f;
    ImGui_ImplSDL2_InitForOpenGL(sdlWindow, gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    // Made last, so the destructor never meets a half-built window; std::make_unique cannot reach
    // the private constructor.
    auto window = std::unique_ptr<Window>(new Window());
    window->window_ = sdlWindow;
    window->glContext_ = gl;
    SDL_GL_GetDrawableSize(sdlWindow, &window->width_, &window->height_);
    spdlog::info("Window {}x{}, OpenGL {}", window->width_, window->height_,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return window;
}

// Roughly the reverse of Open: the backends free their OpenGL objects while the context still
// exists.
Window::~Window() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Drains the whole queue even after a close request, so ImGui sees the remaining events too. Pause
// changes are kept as a list rather than one flag: minimising and restoring between two calls
// leaves true, false instead of no trace.
bool Window::PollEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_APP_DIDENTERBACKGROUND) pauseChanges_.push_back(true);
        if (event.type == SDL_APP_DIDENTERFOREGROUND) pauseChanges_.push_back(false);
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) pauseChanges_.push_back(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) pauseChanges_.push_back(false);
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window_))
            open = false;
    }
    // Read after the events, so a resize counts for the coming frame; it is in pixels, which can
    // exceed the window size on high-density screens.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    return open;
}

void Window::ScreenPosition(int& x, int& y) const { SDL_GetWindowPosition(window_, &x, &y); }

void Window::BeginFrame() {
    // The backends go first: they prepare the display size, time and input that ImGui::NewFrame
    // reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::EndFrame(const std::string& screenshotPath) {
    DrawUi();
    Present(screenshotPath);
}

namespace {

// Every draw list of the frame in one, so the renderer uploads its vertices once: the OpenGL
// backend writes each list into the same buffer, and a software rasteriser finishes every queued
// draw before that buffer is written again.
void MergeDrawLists(ImDrawData& data, ImDrawList& merged) {
    if (data.CmdListsCount < 2) return;
    // resize(0) keeps the memory, so later frames reuse it; reserving the totals below avoids
    // growth in the middle of copying.
    merged.CmdBuffer.resize(0);
    merged.VtxBuffer.resize(0);
    merged.IdxBuffer.resize(0);
    int vertices = 0, indices = 0, commands = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        vertices += data.CmdLists[n]->VtxBuffer.Size;
        indices += data.CmdLists[n]->IdxBuffer.Size;
        commands += data.CmdLists[n]->CmdBuffer.Size;
    }
    merged.VtxBuffer.reserve(vertices);
    merged.IdxBuffer.reserve(indices);
    merged.CmdBuffer.reserve(commands);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // If the first list has 100 vertices and 300 indices, a command of the second with offsets
        // 0 and 0 moves to 100 and 300. The indices themselves are copied unchanged, because the
        // vertex offset is added at drawing time.
        const auto vertexBase = static_cast<unsigned>(merged.VtxBuffer.Size);
        const auto indexBase = static_cast<unsigned>(merged.IdxBuffer.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            // A callback reads its own list; keep such frames as they are.
            if (command.UserCallback != nullptr) return;
            ImDrawCmd moved = command;
            moved.VtxOffset += vertexBase;
            moved.IdxOffset += indexBase;
            merged.CmdBuffer.push_back(moved);
        }
        merged.VtxBuffer.resize(merged.VtxBuffer.Size + list.VtxBuffer.Size);
        std::copy(list.VtxBuffer.begin(), list.VtxBuffer.end(), merged.VtxBuffer.begin() + vertexBase);
        merged.IdxBuffer.resize(merged.IdxBuffer.Size + list.IdxBuffer.Size);
        std::copy(list.IdxBuffer.begin(), list.IdxBuffer.end(), merged.IdxBuffer.begin() + indexBase);
    }
    // Static, because the draw data keeps a pointer to this array after the return. It is swapped
    // in last, so a callback that ends the merge early leaves the frame as it was. The total
    // vertex and index counts in the data still hold.
    static ImDrawList* one[1];
    one[0] = &merged;
    data.CmdLists = one;
    data.CmdListsCount = 1;
}

}  // namespace

void Window::DrawUi() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Lists are joined by vertex offsets, which the backend honours from OpenGL 3.2 on.
    if (data && (ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset)) {
        static ImDrawList merged(ImGui::GetDrawListSharedData());
        MergeDrawLists(*data, merged);
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void Window::Present(const std::string& screenshotPath) {
    // Read before the swap, after which the back buffer's content is undefined.
    if (!screenshotPath.empty()) SaveScreenshot(screenshotPath);
    SDL_GL_SwapWindow(window_);
}

bool Window::SaveScreenshot(const std::string& path) const {
    std::vector<unsigned char> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    // The default alignment of 4 pads rows: at width 1281 a row has 3843 bytes and would take
    // 3844, more than the buffer and the PNG stride count on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL delivers the bottom row first and PNG wants the top one; the setting is global to
    // stb_image_write.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width_, height_, 3, pixels.data(), width_ * 3);
    if (!ok) spdlog::error("Cannot write the screenshot {}", path);
    else spdlog::info("Screenshot written to {}", path);
    return ok != 0;
}

}  // namespace hideseek::app
