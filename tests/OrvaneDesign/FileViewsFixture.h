// A window for the file views, drawn by the software renderer, with the design module installed, the
// thumbnail cache keeping its pictures in a support folder of the test's own and the files read by the
// tools' reader, as the application hands it in.
#pragma once

#include "OrvaneDesign/DesignModule.h"
#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneTools/Files/FileViewReader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::design {

class FileViewsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        installDesign(engine);
        ThumbnailCache::setShared(std::make_unique<ThumbnailCache>(
            std::make_shared<ThumbnailMaker>(ThumbnailMaker::Options::forSandbox(support.path())), 1 << 26,
            100));
        window.resize(500, 300);
        window.show();
    }

    void TearDown() override { ThumbnailCache::setShared(nullptr); }

    // An item made from QML (the design module imported) on the window.
    QQuickItem *make(const QByteArray &qml, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneDesign\n" + qml, QUrl("qrc:/v.qml"));
        QObject *made = component.createWithInitialProperties(properties);
        EXPECT_TRUE(made) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(made);
        if (item) {
            item->setParentItem(window.contentItem());
            item->setParent(&window);
        }
        return item;
    }

    const fileViewReaders::Using reader { std::make_shared<tools::FileViewReader>() };
    QTemporaryDir files;
    QTemporaryDir support;
    QQmlEngine engine;
    QQuickWindow window;
};

} // namespace orvane::design
