#include "app/RovanaApp.h"
#include "media/gst/GstSinks.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Qt aborts with a long message when it finds no display; say it in one line instead.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform) != "xcb")
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

CRovanaApp theApp;

} // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "rovana: no display (DISPLAY is not set); to run it anyway on a virtual screen: "
                     "xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    PrepareVideoPlatform();
    return theApp.Run(argc, argv);
}
