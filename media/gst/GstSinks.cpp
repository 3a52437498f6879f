// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gst/GstSinks.h"

#include "media/gst/GstRef.h"

#include <QApplication>
#include <QGuiApplication>
#include <gst/gst.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Movies still play (against the clock), so one line says why there is no picture.
void SayNoPictureOnce(const std::string& why) {
    // The one flag serves every reason, so only the first reason to come up is printed; exchange
    // makes this hold even when two threads call at once.
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        std::fprintf(stderr, "rovana: video plays without a picture: %s\n", why.c_str());
}

} // namespace

bool HasVideoWindowSystem() {
    // A process without a QApplication (a plain core or GUI-only one) shows no windows, so it
    // returns false without printing anything.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false; // no windows at all, so none is missed
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return true;
    SayNoPictureOnce("the video is drawn into X11 windows, and this window runs on Qt's \"" +
                     QGuiApplication::platformName().toStdString() +
                     "\" platform (start with QT_QPA_PLATFORM=xcb)");
    return false;
}

const std::string& ChooseVideoSinkFactory() {
    // A function-local static runs its lambda once, and any thread that calls during that first
    // run waits for it, so all callers get the same string.
    static const std::string chosen = [] {
        for (const char* candidate : {"xvimagesink", "ximagesink"}) {
            GstRef<GstElement> sink(gst_element_factory_make(candidate, nullptr), RefMode::Adopt);
            if (!sink)
                continue;
            // Bringing the candidate to READY is the test of whether it can start here; it goes
            // back to NULL before its reference is dropped.
            const bool works = gst_element_set_state(sink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            gst_element_set_state(sink.get(), GST_STATE_NULL);
            if (works)
                return std::string(candidate);
        }
        SayNoPictureOnce("no X11 video sink works here (xvimagesink, ximagesink: gstreamer1.0-x)");
        // The empty string tells callers that no candidate worked.
        return std::string();
    }();
    return chosen;
}

void PrepareVideoPlatform() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    // An empty QT_QPA_PLATFORM counts as unset, and an empty DISPLAY counts as no display.
    if ((platform && *platform) || !display || !*display)
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}
