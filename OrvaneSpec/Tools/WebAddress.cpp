#include "OrvaneSpec/Tools/WebAddress.h"

#include <QStringList>

namespace orvane::webAddress {

const QSet<QString> &knownEndings()
{
    static const QSet<QString> endings { "com", "org", "net", "edu", "gov", "io", "co",  "uk",
                                         "de",  "fr",  "jp",  "ca",  "au",  "eu", "info" };
    return endings;
}

namespace {

bool isLetterOrDigit(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

bool isLabel(QStringView label)
{
    if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
        return false;
    for (char32_t c : label.toUcs4()) {
        if (c != U'-' && !isLetterOrDigit(c))
            return false;
    }
    return true;
}

bool isLettersOnly(QStringView label)
{
    for (char32_t c : label.toUcs4()) {
        if (!QChar::isLetter(c))
            return false;
    }
    return true;
}

} // namespace

bool isWebAddress(const QString &text)
{
    // Not trimmed: a space anywhere fails the label check.
    // Composed form, so that an accented letter counts as one letter.
    QString rest = text.normalized(QString::NormalizationForm_C).toLower();
    bool hadScheme = false;
    for (const QLatin1String scheme : { QLatin1String("https://"), QLatin1String("http://") }) {
        if (rest.startsWith(scheme)) {
            rest.remove(0, scheme.size());
            hadScheme = true;
        }
    }
    const bool isExplicit = hadScheme || rest.startsWith(QLatin1String("www."));

    // The host ends at the first of the three marks. This comes before the search for "@", so that
    // "example.com/@name" is not taken for an e-mail address.
    qsizetype end = rest.size();
    for (const QChar stop : { u'/', u'?', u'#' }) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    QString host = rest.left(end);

    const qsizetype at = host.lastIndexOf(u'@');
    if (at >= 0) {
        if (!isExplicit)
            return false; // an e-mail address
        host = host.mid(at + 1);
    }

    const qsizetype colon = host.lastIndexOf(u':');
    // No digit after the colon also counts as a port, so "example.com:" passes; "example.com:80a"
    // keeps its colon and fails as a label.
    if (colon >= 0) {
        bool digitsOnly = true;
        for (QChar c : QStringView(host).mid(colon + 1))
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
        if (digitsOnly)
            host.truncate(colon);
    }

    // Empty parts are kept so that "a..com" fails.
    const QStringList labels = host.split(u'.', Qt::KeepEmptyParts);
    if (labels.size() < 2)
        return false;
    const QString &last = labels.last();
    if (last.toUcs4().size() < 2 || !isLettersOnly(last))
        return false;
    for (const QString &label : labels) {
        if (!isLabel(label))
            return false;
    }
    return isExplicit || knownEndings().contains(last);
}

} // namespace orvane::webAddress
