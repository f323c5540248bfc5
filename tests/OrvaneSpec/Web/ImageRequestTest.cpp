#include "OrvaneSpec/Web/ImageRequest.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(ImageRequest, Reading)
{
    struct Case {
        const char *text;
        std::optional<ImageRequest> request;
    };
    const auto ask = [](const char *subject, std::optional<ImageStyle> style, qint64 count,
                        std::optional<QString> picture = std::nullopt) {
        return std::optional(ImageRequest { QString::fromUtf8(subject), style, count, std::move(picture) });
    };
    const Case cases[] = {
        { "Please make me 2 pictures of a red fox in the snow, as a pencil sketch.",
          ask("a red fox in the snow", ImageStyle::sketch, 2) },
        { "hey orvane, can you draw a cat", ask("a cat", std::nullopt, 1) },
        { "sketch two dogs", ask("dogs", ImageStyle::sketch, 2) },
        { "paint some flowers", ask("flowers", std::nullopt, 4) },
        { "draw a line between the points", std::nullopt },
        { "draw a conclusion", std::nullopt },
        { "make a logo for my bakery", ask("a logo for my bakery", std::nullopt, 1) },
        { "design 3 app icons", ask("app icons", std::nullopt, 3) },
        { "create posters for the fair", ask("posters for the fair", std::nullopt, 4) },
        { "make a pdf poster", std::nullopt },
        { "make 9 images of stars", ask("stars", std::nullopt, 4) },
        { "make images of stars", ask("stars", std::nullopt, 4) },
        { "make an image of stars", ask("stars", std::nullopt, 1) },
        { "Make an illustration of Lisbon", ask("Lisbon", ImageStyle::illustration, 1) },
        { "draw a portrait of me from selfie.HEIC",
          ask("a portrait of me", std::nullopt, 1, QStringLiteral("selfie.HEIC")) },
        { "draw a cat\nin the rain", ask("a cat", std::nullopt, 1) },
        { "draw a cat\nin the rain\nwith a hat", std::nullopt },
        { "what is a cat", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageRequest::read(QString::fromUtf8(c.text)), c.request) << c.text;
}

TEST(ImageRequest, Words)
{
    EXPECT_EQ(imageWords::inSecondPerson(QStringLiteral("Draw me and my dog")),
              QStringLiteral("Draw you and your dog"));
    EXPECT_EQ(imageWords::inSecondPerson(QStringLiteral("I'd like US in it")),
              QStringLiteral("you'd like you in it"));
    EXPECT_TRUE(imageWords::onlyNamesThePicture(QStringLiteral(" This photo "), std::nullopt));
    EXPECT_TRUE(
        imageWords::onlyNamesThePicture(QStringLiteral("cat.png"), QStringLiteral("/home/ana/Cat.PNG")));
    EXPECT_FALSE(
        imageWords::onlyNamesThePicture(QStringLiteral("a cat"), QStringLiteral("/home/ana/Cat.PNG")));
    struct Case {
        const char *word;
        std::optional<qint64> count;
    };
    const Case counts[] = { { "a couple of", 2 }, { "some", 4 },   { "+7", 7 },
                            { "-2", -2 },         { "seven", {} }, { "99999999999999999999", {} } };
    for (const Case &c : counts)
        EXPECT_EQ(imageWords::count(QString::fromUtf8(c.word)), c.count) << c.word;
}
