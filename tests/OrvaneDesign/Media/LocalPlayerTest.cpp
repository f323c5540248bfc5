// The one media player plays local files only: a streaming playlist disguised as a song, naming an
// address on this machine, makes no request there; files that are not playable media never reach the
// media framework; the rule keeps file sources and removes every element that fetches.
#include "OrvaneDesign/Media/LocalPlayer.h"

#include "Platform/LocalMediaOnly.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvane::design {
namespace {

TEST(LocalPlayerTest, OnlyElementsThatReadLocalFilesStay)
{
    struct Case {
        const char *klass;
        bool readsAddresses;
        QStringList schemes;
        bool stays;
    };
    const Case cases[] = {
        { "Source/File", true, { "file" }, true },
        { "Source/Network", true, { "http", "https" }, false },
        { "Source/File", true, { "file", "smb", "sftp" }, false }, // a source of every GIO place
        { "Source/Network", false, {}, false },
        { "Codec/Demuxer/Adaptive", false, {}, false },
        { "Codec/Demuxer", false, {}, true },
        { "Codec/Decoder/Audio", false, {}, true },
        { "Source/Audio", true, {}, true },
    };
    for (const Case &each : cases)
        EXPECT_EQ(
            platform::mediaElementMayStay(QString::fromLatin1(each.klass), each.readsAddresses, each.schemes),
            each.stays)
            << each.klass << " " << each.schemes.join(u',').toStdString();
}

TEST(LocalPlayerTest, OnlyProvidersOfSoundOutputsStay)
{
    platform::keepMediaLocal();
    QStringList left;
    GList *providers = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList *each = providers; each; each = each->next) {
        auto *factory = GST_DEVICE_PROVIDER_FACTORY(each->data);
        const gchar *klass = gst_device_provider_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (!QString::fromUtf8(klass ? klass : "").split(u'/').contains(QStringLiteral("Audio")))
            left << QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    }
    gst_plugin_feature_list_free(providers);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST(LocalPlayerTest, APlaylistNamedAsASongFetchesNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++requests;
        delete server.nextPendingConnection();
    });
    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("song.mp3"));
    {
        QFile file(song);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
        file.write("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n"
                   "#EXTINF:10.0,\n"
                   + address + "/segment0.ts\n#EXTINF:10.0,\n" + address + "/segment1.ts\n#EXT-X-ENDLIST\n");
    }
    LocalPlayer player;
    player.setFile(QUrl::fromLocalFile(song));
    player.play();
    // The player gives up on the file; a fetch, had there been one, would have come before that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.state() == QStringLiteral("failed"); }, 60'000))
        << player.state().toStdString();
    QTest::qWait(200);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(player.problem(), QStringLiteral("This file can't be played."));
}

TEST(LocalPlayerTest, WhatIsNotLocalPlayableMediaIsRefusedAtOnce)
{
    // Named like songs but no files: a pipe, whose opening would wait for a writer and hold the thread
    // that loads it, and a folder.
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("album.mp3")));
    LocalPlayer player;
    for (const QUrl &address :
         { QUrl(QStringLiteral("http://127.0.0.1:9/song.mp3")), QUrl(QStringLiteral("file:///h/list.m3u8")),
           QUrl(QStringLiteral("file:///h/notes.txt")), QUrl::fromLocalFile(pipe),
           QUrl::fromLocalFile(folder.filePath(QStringLiteral("album.mp3"))) }) {
        player.setFile(address);
        EXPECT_EQ(player.state(), QStringLiteral("failed")) << address.toString().toStdString();
        player.play();
        EXPECT_EQ(player.state(), QStringLiteral("failed")) << address.toString().toStdString();
    }
}

} // namespace
} // namespace orvane::design
