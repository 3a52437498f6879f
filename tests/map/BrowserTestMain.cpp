// main() for the tests that drive a real browser: one QApplication and one stand-in for
// the map service's script for the whole run.
#include "MapsStub.h"
#include "WebBrowser2.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
CMapsStub* g_stub = nullptr;
}

CMapsStub& MapsStub() {
    return *g_stub;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PrepareBrowserEngine();
    CMapsStub::RegisterScheme();
    QApplication app(argc, argv);
    CMapsStub stub;
    g_stub = &stub;
    const int result = RUN_ALL_TESTS();
    g_stub = nullptr;
    return result;
}
