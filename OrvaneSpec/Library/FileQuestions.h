// The fixed questions an agent engine puts to the language model when it reads a request about files:
// what one part of the request asks to be done, what role it plays, which files words such as "them"
// point at, and what happens to files a new folder is made for. The request, words and phrase are
// put in unchanged, between curly quotation marks.
#pragma once

#include "OrvaneSpec/Library/Questions.h"

#include <QList>
#include <QString>

namespace orvane {

struct FileQuestions {
    FileQuestions() = delete;

    static const QList<ChoiceQuestion::Option> &actOptions(); // 11 options
    static const QList<ChoiceQuestion::Option> &roleOptions(); // 8 options

    static ChoiceQuestion act(const QString &request);
    static ChoiceQuestion role(const QString &request);
    // `words` of the request that point at files.
    static ChoiceQuestion refers(const QString &words, const QString &request);
    // `phrase` names the files for which the request makes a new folder.
    static ChoiceQuestion fill(const QString &phrase, const QString &request);
    // The text of a part of the request, unchanged.
    static QString state(const QString &part) { return part; }
};

} // namespace orvane
