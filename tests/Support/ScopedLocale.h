// The application's default locale set for the life of the object, and given back after: a test that
// pins the texts of one locale holds them whichever locale the whole run takes.
#pragma once

#include <QLocale>

namespace orvane::test {

class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &locale)
        : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    QLocale m_saved;
};

} // namespace orvane::test
