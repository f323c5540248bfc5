/*
 * Checks how an announced update is judged before it is staged, and how a staged app takes the
 * place of the running one. The fixture signs made-up archives with its own key and passes them to
 * the verifier with a test platform, whose fields decide what the code checks report. A refusal is
 * expected as one exact failure with neither working nor finished folder left, and an acceptance
 * as an app under Ready with a record of its build and version. The last two tests need no
 * fixture: one fixes the wording of the failures, the other runs the real platform code on Linux.
 */
#include "NetworkGate/UpdateVerifier.h"

#include "UpdateTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {
namespace {

using testing::InstallingPlatform;
using testing::SigningKey;

// The verifier is built for this identifier, so a recipe must name it to pass. Any other, such as
// com.example.other, ends in WrongApp.
const QString identifier = u"app.orvane.quon"_s;

// Members are initialised in the order they are declared, and later ones use earlier ones:
// verifier needs the public key from key, and updates needs the path of folder. Moving them apart
// or reordering them would read an object that is not yet built.
class UpdateVerifierTest : public ::testing::Test {
protected:
    SigningKey key;
    UpdateVerifier verifier = *UpdateVerifier::make(key.publicKey(), u"TEAM123456"_s, identifier);
    InstallingPlatform platform;
    QTemporaryDir folder;
    // Only a path is made here, not the folder itself. That lets a test prove that the verifier
    // wrote nothing by checking that Updates does not exist.
    QString updates = folder.filePath(u"Updates"_s);

    // An archive made from the recipe, with the item that announces it, signed by the test's key.
    std::pair<QByteArray, UpdateItem> offer(const QByteArray &recipe, const QString &build = u"120"_s)
    {
        // The first line marks the bytes as a recipe for the test platform. After it, a line such
        // as "Orvane.app=app.orvane.quon,120,13.5" makes an app with that identifier, build and
        // lowest system version, and other lines make plain files or folders.
        const QByteArray bytes = "recipe\n" + recipe;
        // Size and signature are taken from the bytes with their first line included, so an
        // unchanged offer passes both checks. A test then spoils just the field it is about.
        UpdateItem item { build,        u"1.2"_s,
                          std::nullopt, QUrl(u"https://updates.example.com/u.aar"_s),
                          bytes.size(), key.sign(bytes) };
        return { bytes, item };
    }

    Expected<QString, VerifyFailure> verify(const QByteArray &bytes, const UpdateItem &item)
    {
        return verifier.verify(bytes, item, updates, platform);
    }

    // The path is relative to Updates, so "Ready/Orvane.app" means the staged app.
    bool exists(const QString &inside) const { return QFileInfo::exists(updates + u"/"_s + inside); }
};

TEST_F(UpdateVerifierTest, TakesOnlyA32ByteKeyInStandardBase64)
{
    EXPECT_TRUE(UpdateVerifier::make(key.publicKey(), {}, {}).has_value());
    // A 32-byte key is 44 characters of Base64, the last one padding. Chopping it, replacing it or
    // adding a line break must fail, so decoding has to be strict. The 33-byte key is also 44
    // characters long, so counting characters would not catch it; the decoded bytes must be
    // counted.
    const QStringList bad { QString(),
                            u"c2hvcnQ="_s,
                            key.publicKey().chopped(1),
                            key.publicKey() + u"\n"_s,
                            QString(key.publicKey()).replace(u'=', u'*'),
                            QString::fromLatin1(QByteArray(33, 'k').toBase64()) };
    for (const QString &text : bad)
        EXPECT_FALSE(UpdateVerifier::make(text, {}, {}).has_value()) << text.toStdString();
}

TEST_F(UpdateVerifierTest, AcceptsOnlyTheKeysSignatureOfExactlyTheBytes)
{
    const QByteArray bytes = "the archive";
    const QString signature = key.sign(bytes);
    EXPECT_TRUE(verifier.signatureMatches(bytes, signature));
    EXPECT_FALSE(verifier.signatureMatches(bytes + "!", signature));
    EXPECT_FALSE(verifier.signatureMatches(bytes, SigningKey().sign(bytes))); // another key
    EXPECT_FALSE(verifier.signatureMatches(bytes, u"not base64!"_s));
    EXPECT_FALSE(verifier.signatureMatches(bytes, QString()));
}

TEST_F(UpdateVerifierTest, WritesNothingUnlessTheSizeAndSignatureHold)
{
    auto [bytes, item] = offer("Orvane.app=app.orvane.quon,120\n");
    // The signature is still right here, so the size alone causes the refusal. The length is put
    // back before the signature is spoiled, or WrongLength would hide BadSignature.
    item.length = bytes.size() + 1;
    EXPECT_EQ(verify(bytes, item).error(), VerifyFailure(UpdateFailure::WrongLength {}));
    item.length = bytes.size();
    item.edSignature = key.sign("other bytes");
    EXPECT_EQ(verify(bytes, item).error(), VerifyFailure(UpdateFailure::BadSignature {}));
    item.edSignature = u"%%%"_s;
    EXPECT_EQ(verify(bytes, item).error(), VerifyFailure(UpdateFailure::BadSignature {}));
    // Checked after three refusals in a row: even the Updates folder must not have been created,
    // so both checks have to come before any writing.
    EXPECT_FALSE(QFileInfo::exists(updates));
}

TEST_F(UpdateVerifierTest, StagesACheckedAppWithItsRecordAndClearsTheWorkingFolder)
{
    // Two leftovers are planted: a file in the working folder and an older staged app. A
    // successful run must remove both, so that Ready holds the new app and not two of them.
    testing::writeFile(updates + u"/Incoming/leftover"_s, "from an interrupted run");
    testing::writeFile(updates + u"/Ready/Old.app/Contents/Info.plist"_s, "old");
    auto [bytes, item] = offer("Orvane.app=app.orvane.quon,120,13.5\n");
    item.length.reset(); // no size given: not checked

    const auto staged = verify(bytes, item);
    ASSERT_TRUE(staged.hasValue());
    EXPECT_EQ(*staged, updates + u"/Ready/Orvane.app"_s);
    EXPECT_TRUE(exists(u"Ready/Orvane.app/Contents/MacOS/Orvane"_s));
    EXPECT_FALSE(exists(u"Ready/Old.app"_s));
    EXPECT_FALSE(exists(u"Incoming"_s));
    // The record is read back from disk, and its build and version are the ones the feed item
    // gave.
    EXPECT_EQ(readStagedUpdate(updates), (StagedUpdate { u"120"_s, u"1.2"_s }));
    // The raw string pieces join without a gap, so "certificate " and "1[field" become
    // "certificate 1[field". The text must match exactly, with the identifier and team that were
    // passed to make.
    const QString requirement
        = uR"(identifier "app.orvane.quon" and anchor apple generic and certificate )"
          uR"(1[field.1.2.840.113635.100.6.2.6] and certificate leaf[field.1.2.840.113635.)"
          uR"(100.6.1.13] and certificate leaf[subject.OU] = "TEAM123456")"_s;
    // The list is copied out under its lock. Its order counts: the team's requirement is checked
    // first, then notarisation, each once.
    EXPECT_EQ(platform.requirements.withLock([](const QStringList &all) { return all; }),
              QStringList({ requirement, u"notarized"_s }));
}

TEST_F(UpdateVerifierTest, RefusesAnArchiveThatIsNotExactlyTheAppTheFeedNames)
{
    struct Case {
        const char *name;
        QByteArray recipe;
        QString build;
        VerifyFailure failure;
    };
    // Builds are compared as text: a feed that says "120.0" does not match an app that says "120",
    // and the failure carries the app's own "120". Likewise an app with an empty identifier is
    // WrongApp, while one with no information list counts as no app.
    const Case cases[] = {
        { "hidden file beside the app", "Orvane.app=app.orvane.quon,120\n.DS_Store:x\n", u"120"_s,
          UpdateFailure::NoApp {} },
        { "a folder that is not an app", "Orvane/\n", u"120"_s, UpdateFailure::NoApp {} },
        { "nothing inside", "", u"120"_s, UpdateFailure::NoApp {} },
        { "no information list", "Orvane.app/Contents/\n", u"120"_s, UpdateFailure::NoApp {} },
        { "no identifier", "Orvane.app=,120\n", u"120"_s, UpdateFailure::WrongApp { u""_s } },
        { "another app", "Other.app=com.example.other,120\n", u"120"_s,
          UpdateFailure::WrongApp { u"com.example.other"_s } },
        { "build written otherwise", "Orvane.app=app.orvane.quon,120\n", u"120.0"_s,
          UpdateFailure::WrongVersion { u"120"_s } },
        { "needs a later system", "Orvane.app=app.orvane.quon,120,99.0\n", u"120"_s,
          UpdateFailure::TooNew { u"99.0"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each recipe gets a correct size and signature, so the refusal must come from what the
        // archive holds.
        auto [bytes, item] = offer(c.recipe, c.build);
        EXPECT_EQ(verify(bytes, item).error(), c.failure);
        EXPECT_FALSE(exists(u"Incoming"_s));
        EXPECT_FALSE(exists(u"Ready"_s));
    }

    // An information list without the key at all names the identifier "none".
    auto [bytes, item]
        = offer("Orvane.app/Contents/Info.plist:"
                + testing::plist({ { u"CFBundleVersion"_s, u"120"_s } }).replace('\n', ' ') + "\n");
    // The list's line breaks were turned into spaces because a recipe is read line by line, and a
    // break would end the file's entry early. An absent identifier gives "none", unlike the empty
    // one above, which gives an empty text.
    EXPECT_EQ(verify(bytes, item).error(), VerifyFailure(UpdateFailure::WrongApp { u"none"_s }));
    // Bytes that are no archive at all.
    const QByteArray junk = "junk";
    // The length 4 and the signature both fit "junk", so the bytes get as far as unpacking and
    // fail there.
    EXPECT_EQ(verify(junk, { u"120"_s, u"1.2"_s, std::nullopt, QUrl(), 4, key.sign(junk) }).error(),
              VerifyFailure(UpdateFailure::UnreadableArchive {}));
    EXPECT_FALSE(exists(u"Incoming"_s));
}

TEST_F(UpdateVerifierTest, RefusesAnAppItsSourceDidNotSignOrAppleDidNotNotarise)
{
    auto [bytes, item] = offer("Orvane.app=app.orvane.quon,120\n");
    platform.codeReadable = false;
    EXPECT_EQ(verify(bytes, item).error(),
              VerifyFailure(UpdateFailure::NotSignedByTeam { u"its code cannot be read."_s }));
    // Each problem is cleared before the next is set, so that the failure expected below can come
    // from one cause only.
    platform.codeReadable = true;
    platform.signatureProblem = u"code object is not signed at all."_s;
    EXPECT_EQ(verify(bytes, item).error(),
              VerifyFailure(UpdateFailure::NotSignedByTeam { u"code object is not signed at all."_s }));
    platform.signatureProblem.reset();
    // A notarisation problem has its own failure type, while unreadable code and a bad signature
    // share NotSignedByTeam and differ in the text they carry.
    platform.notarisationProblem = u"the ticket is missing."_s;
    EXPECT_EQ(verify(bytes, item).error(),
              VerifyFailure(UpdateFailure::NotNotarized { u"the ticket is missing."_s }));
    EXPECT_FALSE(exists(u"Incoming"_s));
    EXPECT_FALSE(exists(u"Ready"_s));
}

TEST(UpdateFailure, SaysWhatWentWrongInOneSentence)
{
    // The two code-check failures end with the system's own text and its full stop, so sentence()
    // must not add a second one. The others, such as "(none).", bring their own.
    const std::pair<UpdateFailure, const char16_t *> cases[] = {
        { UpdateFailure::Feed { 304 }, u"The update feed answered 304." },
        { UpdateFailure::Download { 404 }, u"The update's download answered 404." },
        { UpdateFailure::NotSignedByTeam { u"its code cannot be read."_s },
          u"The update is not signed by Orvane's Developer ID: its code cannot be read." },
        { UpdateFailure::NotNotarized { u"no ticket."_s },
          u"The update is not notarised by its maker: no ticket." },
        { UpdateFailure::WrongApp { u"none"_s }, u"The update is another app (none)." },
        { UpdateFailure::WrongVersion { u"120"_s },
          u"The update is version 120, not the one the feed names." },
        { UpdateFailure::TooNew { u"99.0"_s }, u"The update needs version 99.0 of the system." },
        { UpdateFailure::UnreadableFeed {}, u"The update feed could not be read." },
        { UpdateFailure::WrongLength {},
          u"The update came to a different size than the feed says, so it was not used." },
        { UpdateFailure::BadSignature {},
          u"The update's signature did not match Orvane's key, so it was not used." },
        { UpdateFailure::UnreadableArchive {}, u"The update could not be opened." },
        { UpdateFailure::NoApp {}, u"The update held no app." },
        { UpdateFailure::CannotCheckSignature { u"2.1"_s },
          u"Version 2.1 is available, but Orvane cannot check its code signature on this system, so it does "
          u"not "
          u"download or install it." },
    };
    for (const auto &[failure, sentence] : cases)
        EXPECT_EQ(failure.sentence(), QString::fromUtf16(sentence));
}

TEST(PlatformUpdateInstalling, LinuxCannotCheckCodeSignaturesButReplacesInOneStep)
{
    const platform::UpdateInstalling &linux = platform::UpdateInstalling::system();
    EXPECT_FALSE(linux.canInstallUpdates());
    EXPECT_EQ(linux.systemVersion(), (platform::SystemVersion { 14, 0, 0 }));
    // The folder exists, so the answer says that code cannot be read on this system, not that the
    // path is missing.
    EXPECT_FALSE(linux.canReadCode(u"/usr/bin"_s));
    EXPECT_TRUE(
        linux.checkCode(u"/usr/bin"_s, u"notarized"_s, platform::CodeCheck::notarisation).has_value());

    // Both apps lie in one temporary folder, so the replacement is not asked to cross file
    // systems.
    QTemporaryDir folder;
    const QString running = folder.filePath(u"Orvane.app"_s);
    const QString staged = folder.filePath(u"Ready/Orvane.app"_s);
    testing::makeApp(running, { { u"CFBundleVersion"_s, u"1"_s } });
    testing::makeApp(staged, { { u"CFBundleVersion"_s, u"2"_s } });
    ASSERT_TRUE(linux.replaceItem(running, staged).hasValue());
    // The build number tells the two apps apart: 2 at the running path and nothing at the staged
    // path means that the app was moved and not copied.
    EXPECT_TRUE(testing::readAllText(running + u"/Contents/Info.plist"_s).contains("<string>2</string>"));
    EXPECT_FALSE(QFileInfo::exists(staged));
    // The system's own error number comes back when there is nothing to put in place.
    EXPECT_EQ(linux.replaceItem(running, folder.filePath(u"missing.app"_s)).error(),
              platform::SystemError { ENOENT });
}

} // namespace
} // namespace orvane::gate
