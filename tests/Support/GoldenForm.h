// Checks a record's JSON form against a golden file (pretty-printed, keys sorted) and reads the file
// back into an equal record. On a difference the written form is left in the temporary folder under
// "golden-actual" so it can be looked at.
#pragma once

#include "OrvaneSpec/Json/Coding.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace orvane::testing {

template <typename T> void expectGoldenForm(const T &value, const QString &folder, const QString &name)
{
    const auto written = json::encode(value, json::Layout::pretty);
    ASSERT_TRUE(written.hasValue()) << qPrintable(written.error().sentence());
    QFile file(folder + u'/' + name);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray golden = opened ? file.readAll() : QByteArray();
    if (*written != golden) {
        const QString actual = QDir::tempPath() + QStringLiteral("/golden-actual");
        QDir().mkpath(actual);
        QFile out(actual + u'/' + name);
        if (out.open(QIODevice::WriteOnly))
            out.write(*written);
    }
    ASSERT_TRUE(opened) << qPrintable(file.fileName());
    EXPECT_EQ(QString::fromUtf8(*written).toStdString(), QString::fromUtf8(golden).toStdString())
        << qPrintable(name);
    const auto read = json::decode<T>(golden);
    ASSERT_TRUE(read.hasValue()) << qPrintable(name) << ": " << qPrintable(read.error().sentence());
    EXPECT_TRUE(*read == value) << qPrintable(name) << " does not read back into the same record";
}

} // namespace orvane::testing
