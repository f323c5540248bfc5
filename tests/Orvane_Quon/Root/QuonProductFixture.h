// The root model made from the live services of a sandbox folder with a Documents folder, for the
// root model's tests.
#pragma once

#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Settings/FileSettingsStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::quon {

class QuonProductTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(sandbox.path()).mkpath(QStringLiteral("Documents")));
        auto made = live::OrvaneQuon::make(live::OrvaneQuon::Options::forSandbox(sandbox.path()));
        ASSERT_TRUE(made) << made.error().sentence.toStdString();
        auto options = QuonProduct::homeOptions(*made);
        auto store = std::make_unique<FileSettingsStore>(FileSettingsStore::fileIn(made->support));
        product = std::make_unique<QuonProduct>(std::move(*made), std::move(store), std::move(options));
    }

    // The product itself waits for the readings it started, so none outlives it.
    void TearDown() override { product.reset(); }

    QTemporaryDir sandbox;
    std::unique_ptr<QuonProduct> product;
};

} // namespace orvane::quon
