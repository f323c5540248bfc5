// The one reader of files the design system's file views use (the file menu's facts, the draft
// preview's message). The design system does not read the disk for them itself: the composition root
// hands in the services' reader once at start-up, before any view is made. Until then views know
// nothing of any file: the menu treats each as missing and the draft preview refuses.
#pragma once

#include "OrvaneSpec/Tools/FileViewReading.h"

#include <memory>

namespace orvane::design::fileViewReaders {

// The reader handed in, or null. Any thread.
std::shared_ptr<const FileViewReading> current();
void use(std::shared_ptr<const FileViewReading> reader);

// Hands in a reader for its own lifetime and then puts back the one before (tests, the screenshot
// program).
class Using {
public:
    explicit Using(std::shared_ptr<const FileViewReading> reader);
    ~Using();
    Using(const Using &) = delete;
    Using &operator=(const Using &) = delete;

private:
    std::shared_ptr<const FileViewReading> m_before;
};

} // namespace orvane::design::fileViewReaders
