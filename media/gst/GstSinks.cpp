#include "GstSinks.h"

#include "GstRef.h"

#include <QApplication>
#include <QGuiApplication>
#include <gst/gst.h>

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
