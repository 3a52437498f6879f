// SPDX-FileCopyrightText: 2026 The Rovana developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Online tiles kept on disk: a tile served once comes back with the server gone, as long as
// the server let it be stored; a fresh one is not asked for again; and a server that cannot
// be reached is said once on the terminal, however many tiles the map wants.
#include "map/OnlineTiles.h"

#include "tests/map/TileServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

// The bytes that answer reaches, or nothing if none comes within the time.
std::optional<QByteArray> FetchTile(COnlineTiles& tiles, int z, int x, int y) {
    std::optional<QByteArray> answer;
    QObject requester;
    tiles.Fetch(z, x, y, &requester, [&](const QByteArray& bytes) { answer = bytes; });
    const QDeadlineTimer deadline(15000);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return answer;
}

struct CacheCase {
    const char* name;
    const char* headers;
    bool askedAgainWhileFresh; // the server still up: is the tile fetched a second time?
    bool shownWithServerGone;  // in a new session, the server closed
};

const CacheCase kCases[] = {
    {"FreshForAWeek", "Cache-Control: max-age=604800\r\n", false, true},
    {"StaleAtOnce", "Cache-Control: max-age=0, must-revalidate\r\n", true, true},
    {"NoHeaders", "", true, true},
    {"NotToBeStored", "Cache-Control: no-store\r\n", true, false},
};

class OnlineTilesCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(OnlineTilesCache, TileComesBackFromDiskAsItsHeadersAllow) {
    const CacheCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CTileServer server(false, QColor(40, 160, 90), c.headers);
    {
        COnlineTiles tiles;
        tiles.SetCacheFolder(folder.path());
        ASSERT_TRUE(tiles.SetAddress(server.Address()));
        ASSERT_EQ(FetchTile(tiles, 16, 53403, 28485), server.Tile());
        // A new address forgets the tiles in memory: only the disk may answer without a request.
        ASSERT_TRUE(tiles.SetAddress(server.Address()));
        ASSERT_EQ(FetchTile(tiles, 16, 53403, 28485), server.Tile());
        EXPECT_EQ(server.Requests().size(), c.askedAgainWhileFresh ? 2 : 1);
    }
    server.Close();
    COnlineTiles nextSession;
    nextSession.SetCacheFolder(folder.path());
    ASSERT_TRUE(nextSession.SetAddress(server.Address()));
    const std::optional<QByteArray> shown = FetchTile(nextSession, 16, 53403, 28485);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, c.shownWithServerGone ? server.Tile() : QByteArray());
    // A tile never seen is not there to show.
    EXPECT_EQ(FetchTile(nextSession, 16, 53404, 28485), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Headers, OnlineTilesCache, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

QStringList g_said;
void KeepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "rovana.map.online")
        g_said << message;
}

TEST(OnlineTiles, AServerThatCannotBeReachedIsSaidOnce) {
    quint16 port;
    {
        CTileServer gone(false);
        port = gone.Port();
    }
    COnlineTiles tiles;
    tiles.SetCacheFolder({});
    ASSERT_TRUE(tiles.SetAddress(QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port)));
    g_said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    // A map asks for its tiles all at once: every request is on its way before any fails.
    QObject requester;
    int answered = 0;
    for (int x = 0; x < 12; ++x)
        tiles.Fetch(5, x, 10, &requester, [&](const QByteArray& bytes) { answered += bytes.isEmpty(); });
    const QDeadlineTimer deadline(15000);
    while (answered < 12 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // And again later, when the map moves on.
    EXPECT_EQ(FetchTile(tiles, 5, 20, 10), QByteArray());
    qInstallMessageHandler(previous);
    EXPECT_EQ(answered, 12);
    ASSERT_EQ(g_said.size(), 1) << g_said.join('\n').toStdString();
    EXPECT_TRUE(g_said[0].contains("cannot be reached")) << g_said[0].toStdString();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
