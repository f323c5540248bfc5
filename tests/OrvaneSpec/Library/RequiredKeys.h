// Checks which keys of a record's JSON object are required: taking out a required key fails the
// reading, taking out an optional one still reads.
#pragma once

#include "OrvaneSpec/Json/Coding.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace orvane::testing {

// `full` holds every key of the record; the keys not named in `optional` must be present.
template <typename T> void expectRequiredKeys(const char *full, const QStringList &optional)
{
    const QJsonObject object = QJsonDocument::fromJson(QByteArray(full)).object();
    ASSERT_FALSE(object.isEmpty()) << full;
    const auto whole = json::fromJson<T>(object);
    ASSERT_TRUE(whole.hasValue()) << full << ": " << qPrintable(whole.error().sentence());
    for (const QString &key : optional)
        EXPECT_TRUE(object.contains(key)) << "the full object lacks the optional key " << qPrintable(key);
    for (const QString &key : object.keys()) {
        QJsonObject without = object;
        without.remove(key);
        const bool reads = json::fromJson<T>(without).hasValue();
        EXPECT_EQ(reads, optional.contains(key)) << "without \"" << qPrintable(key) << "\" in " << full;
    }
}

} // namespace orvane::testing
