// The file manager's order of names: "file2" before "file10", letter case aside, in the collation of
// the caller's locale. The C locale's collation compares code points and knows no numbers, so there
// English (United States) stands in for it.
#pragma once

#include <QCollator>
#include <QLocale>

namespace orvane {

// A collator is not safe to share between threads: make one per thread or per sort.
QCollator nameCollator(const QLocale &locale = QLocale());

} // namespace orvane
