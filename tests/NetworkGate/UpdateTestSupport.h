// Shared pieces of the updater's tests: an Ed25519 key made in the test, a platform that can install
// updates (its archives are recipes of files), and app bundles built in a temporary folder.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "Platform/UpdateInstalling.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <memory>
#include <openssl/evp.h>

namespace orvane::testing {

// An Ed25519 key pair made for the test.
class SigningKey {
public:
    SigningKey()
        : m_key(nullptr, &EVP_PKEY_free)
    {
        EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY *key = nullptr;
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key);
        EVP_PKEY_CTX_free(context);
        m_key.reset(key);
    }

    QString publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t length = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &length);
        return QString::fromLatin1(raw.toBase64());
    }

    QString sign(const QByteArray &bytes) const
    {
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
        EVP_MD_CTX_free(context);
        return QString::fromLatin1(signature.toBase64());
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray readAllText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An XML property list of a dictionary of texts.
inline QByteArray plist(const QMap<QString, QString> &entries)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)";
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        xml += "<key>" + it.key().toUtf8() + "</key><string>" + it.value().toUtf8() + "</string>";
    return xml + "</dict></plist>\n";
}

// Writes an app bundle with the given information property list at `path`.
inline void makeApp(const QString &path, const QMap<QString, QString> &info)
{
    writeFile(path + QStringLiteral("/Contents/Info.plist"), plist(info));
    writeFile(path + QStringLiteral("/Contents/MacOS/Orvane"), "#!/bin/sh\n");
}

// A platform that can install updates. Its "archives" are recipes: each line "path" makes a folder when
// it ends with "/", else "path=Identifier,Build[,Minimum]" makes an app bundle, "path:text" a file.
class InstallingPlatform final : public platform::UpdateInstalling {
public:
    bool canInstallUpdates() const override { return true; }
    platform::SystemVersion systemVersion() const override { return { 14, 0, 0 }; }

    bool unpack(const QString &archive, const QString &destination) const override
    {
        QFile file(archive);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray recipe = file.readAll();
        if (!recipe.startsWith("recipe\n"))
            return false;
        for (const QByteArray &line : recipe.split('\n').mid(1)) {
            const QString text = QString::fromUtf8(line);
            if (text.isEmpty())
                continue;
            if (text.endsWith(u'/')) {
                QDir().mkpath(destination + u'/' + text);
            } else if (const qsizetype colon = text.indexOf(u':'); colon > 0) {
                writeFile(destination + u'/' + text.left(colon), text.mid(colon + 1).toUtf8());
            } else {
                const QStringList parts = text.section(u'=', 1).split(u',');
                QMap<QString, QString> info { { QStringLiteral("CFBundleIdentifier"), parts.value(0) },
                                              { QStringLiteral("CFBundleVersion"), parts.value(1) } };
                if (parts.size() > 2)
                    info.insert(QStringLiteral("LSMinimumSystemVersion"), parts.value(2));
                makeApp(destination + u'/' + text.section(u'=', 0, 0), info);
            }
        }
        return true;
    }

    bool canReadCode(const QString &) const override { return codeReadable; }

    std::optional<QString> checkCode(const QString &, const QString &requirement,
                                     platform::CodeCheck check) const override
    {
        requirements.withLock([&](QStringList &all) { all.append(requirement); });
        return check == platform::CodeCheck::developerID ? signatureProblem : notarisationProblem;
    }

    Expected<Done, platform::SystemError> replaceItem(const QString &original,
                                                      const QString &replacement) const override
    {
        if (replaceFails)
            return unexpected(platform::SystemError { EXDEV });
        QDir(original).removeRecursively();
        if (!QDir().rename(replacement, original))
            return unexpected(platform::SystemError { EIO });
        return Done {};
    }

    bool codeReadable = true;
    std::optional<QString> signatureProblem;
    std::optional<QString> notarisationProblem;
    bool replaceFails = false;
    mutable Mutex<QStringList> requirements;
};

} // namespace orvane::testing
