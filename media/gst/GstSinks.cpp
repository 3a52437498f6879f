#include "GstSinks.h"

#include "GstRef.h"

#include <QApplication>
#include <QGuiApplication>
#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>

bool HasVideoWindowSystem() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

const std::string& ChooseVideoSinkFactory() {
    static const std::string chosen = [] {
        for (const char* candidate : {"xvimagesink", "ximagesink"}) {
            GstRef<GstElement> sink(gst_element_factory_make(candidate, nullptr), RefMode::Adopt);
            if (!sink)
                continue;
            const bool works = gst_element_set_state(sink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            gst_element_set_state(sink.get(), GST_STATE_NULL);
            if (works)
                return std::string(candidate);
        }
        return std::string();
    }();
    return chosen;
}

bool VideoWindowsWork() {
    const bool application = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    const bool x11 = HasVideoWindowSystem();
    const bool works = x11 && !ChooseVideoSinkFactory().empty();
    static bool told = false;
    if (!works && application && !told) {
        told = true;
        if (!x11)
            std::fprintf(stderr,
                         "rovana: video plays without a picture: the video is drawn into X11 windows, and "
                         "this window runs on Qt's \"%s\" platform (start with QT_QPA_PLATFORM=xcb)\n",
                         qPrintable(QGuiApplication::platformName()));
        else
            std::fprintf(stderr, "rovana: video plays without a picture: no X11 video sink works here "
                                 "(xvimagesink, ximagesink; install gstreamer1.0-x)\n");
    }
    return works;
}

void PrepareVideoPlatform() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    if ((platform && *platform) || !display || !*display)
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}
