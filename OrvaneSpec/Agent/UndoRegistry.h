// The undo handler of a mixed list of steps: it cuts the list into stretches that one handler can take
// (each domain's own steps, and the rest), hands the latest stretch on first, and joins the reports.
#pragma once

#include "OrvaneSpec/Tools/UndoReplaying.h"

#include <QString>

#include <map>
#include <memory>

namespace orvane {

class UndoRegistry final : public UndoReplaying {
public:
    // `others` takes every step that is not a domain step.
    UndoRegistry(std::map<QString, std::shared_ptr<UndoReplaying>> domains,
                 std::shared_ptr<UndoReplaying> others);

    // Never fails: a domain without a handler leaves its steps remaining, with one sentence for each.
    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope) override;

    // The failure of a step of a domain that nothing here can put back.
    static QString noHandlerSentence(const QString &domain);

private:
    const std::map<QString, std::shared_ptr<UndoReplaying>> m_domains;
    const std::shared_ptr<UndoReplaying> m_others;
};

} // namespace orvane
