#include "OrvaneTools/MacTools/LoadWords.h"

#include "OrvaneSpec/Library/RequestWords.h"

#include <QRegularExpression>

#include <array>

namespace orvane::tools {

namespace {

// One list of patterns; the text matches it when any pattern is found anywhere in it. The normalized text
// holds only a-z, 0-9, "'" and single spaces, where these patterns read as they would under ICU.
class LoadWordsList {
public:
    LoadWordsList(std::initializer_list<const char *> patterns)
    {
        for (const char *pattern : patterns)
            m_patterns.append(QRegularExpression(QString::fromLatin1(pattern)));
    }
    bool matches(const QString &text) const
    {
        return std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                           [&](const QRegularExpression &pattern) { return pattern.match(text).hasMatch(); });
    }

private:
    QList<QRegularExpression> m_patterns;
};

// Compiled once; read-only afterwards, so any thread may use them.
struct LoadWordsLists {
    const LoadWordsList balance {
        R"re(\b(?:re)?balanc\w* (?:the |my |this )?(?:load|workload|cpu|cpus|processor|processors|cores|performance)\b)re",
        R"re(\b(?:re)?balanc\w* (?:out )?(?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)\b)re",
        R"re(\bload[ -]?balance (?:the load on )?(?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)\b)re",
        R"re(\b(?:run|use|start|turn on|do) (?:the |a |your )?load[ -]?balanc(?:er|ing)\b)re"
    };
    const LoadWordsList speedUp {
        R"re(\bspeed (?:up )?(?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)(?: up)?\b)re",
        R"re(\bspeed (?:things|it|everything) up\b(?=.*\b(?:mac|computer|laptop|macbook|imac)\b))re",
        R"re(\bmake (?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer) (?:run |go |work |feel )?(?:faster|quicker|snappier|smoother|less slow|less laggy)\b)re",
        R"re(\b(?:optimi[sz]e|boost|tune up|tune|turbo ?charge|supercharge|unclog) (?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)(?:'s| s)?(?: performance| speed)?\b)re",
        R"re(\b(?:optimi[sz]e|boost|improve) (?:the |my )?(?:performance|speed|cpu|processor|load)(?: of (?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)| on (?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer))?$)re",
        R"re(\b(?:optimi[sz]e|boost|improve) (?:my |this |the |our )?(?:mac|macbook(?: pro| air)?|imac|mac mini|mac studio|computer|laptop|machine|system|desktop computer)(?:'s| s) (?:performance|speed)\b)re"
    };
    const LoadWordsList symptom {
        R"re(\b(?:slow|slowly|slower|sluggish|laggy|lagging|lags|freezing|freezes|beachball\w*|struggling|unresponsive|crawling|so slow|super slow)\b)re",
        R"re(\b(?:hot|warm|overheating|overheats|heating up|running hot|burning up)\b)re",
        R"re(\bfans?\b.*\b(?:loud|noisy|roaring|spinning|going crazy|blasting)\b|\b(?:loud|noisy) fans?\b)re"
    };
    const LoadWordsList fixIt {
        R"re(\b(?:fix|fixit|sort it out|sort out|sort that out|do something|deal with it|make it faster|make it quicker|speed it up|help it|repair|clean it up)\b)re",
        R"re(\b(?:calm|cool|quiet) (?:things|it|everything|them|the fans?|my mac|the mac)?\s*(?:down)?\b|\bcalm it\b|\bfind (?:the )?culprit\b|\bmake it stop\b)re"
    };
    const LoadWordsList mac { R"re(\b(?:mac|macbook|imac|computer|laptop|machine|system|fans?)\b)re" };
    const LoadWordsList speedItUp { R"re((?:^|\s)speed (?:it |things |everything )?up\b)re" };
    const LoadWordsList notTheMac {
        R"re(\b(?:video|website|site|internet|wifi|download|phone|iphone|game)\b)re"
    };
    const LoadWordsList freeMemory {
        R"re(\b(?:free|freeing|clear|clean|release|reclaim|recover)(?: up)? (?:some |more |my |the |up )?(?:memory|ram)\b)re",
        R"re(\bmake (?:some |more )?room in (?:my |the )?(?:memory|ram)\b)re",
        R"re(\b(?:memory|ram) (?:is )?(?:full|tight|maxed|maxed out)\b.*\b(?:fix|free|close|quit|clear|do something)\b)re"
    };
    const LoadWordsList quitIdle {
        R"re(\b(?:close|quit|shut|exit)(?: down)? (?:the |any |all |all the |everything |anything |stuff |things |apps? |programs? )*(?:i'm|i am|im|i) (?:not|no longer|not even) (?:using|use)\b)re",
        R"re(\b(?:close|quit|shut|exit)(?: down)? (?:the |any |all |all the |what |whatever )*(?:apps? |programs? |stuff |things )?(?:i|i've|ive|i have) (?:haven't|have not|havent|don't|do not|dont|didn't|did not|didnt|not) (?:used|use|touched|opened)\b)re",
        R"re(\b(?:close|quit|shut|exit)(?: down)? (?:the |any |all |all the |my )*(?:unused|idle|inactive|background|forgotten) (?:apps|programs|applications|ones|stuff)\b)re",
        R"re(\b(?:close|quit|shut)(?: down)? what (?:i'm|i am|im) not using\b)re",
        R"re(\b(?:close|quit|shut)(?: down)? (?:it|them|whatever|anything|what|those|the ones)\b.*\b(?:i'm|i am|im|i) (?:not|no longer)(?: actually| really| even)? (?:using|use)\b)re",
        R"re(\b(?:close|quit|shut)(?: down)? (?:the )?unused(?: ones)?\b)re"
    };
    const LoadWordsList tab {
        R"re(\b(?:tab|tabs|window|windows|file|files|document|documents|folder|folders|finder windows)\b)re"
    };
    const LoadWordsList keepOpen {
        R"re(\bwithout (?:closing|quitting|shutting)\b)re",
        R"re(\b(?:don't|do not|dont|never) (?:close|quit|shut)\b)re",
        R"re(\bkeep (?:my |all my |the )?(?:apps|programs|everything) (?:open|running)\b)re",
        R"re(\bno (?:closing|quitting)\b)re", R"re(\b(?:quit|close) nothing\b)re"
    };
};

const LoadWordsLists &loadWordsLists()
{
    static const LoadWordsLists lists;
    return lists;
}

bool loadWordsIsQuestion(const QString &text)
{
    static const std::array starts { "why ",       "what ",       "whats ",  "what's ",      "which ",
                                     "is ",        "are ",        "does ",   "do i ",        "how do ",
                                     "how can i ", "how should ", "how to ", "how would i ", "should i ",
                                     "when ",      "where " };
    return std::any_of(starts.cbegin(), starts.cend(),
                       [&](const char *start) { return text.startsWith(QLatin1String(start)); })
        || text.contains(QLatin1String(" why "));
}

} // namespace

QString LoadWords::normalized(const QString &line)
{
    static const QRegularExpression others(QStringLiteral("[^a-z0-9' ]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = line.toLower();
    text.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
    text.replace(others, QStringLiteral(" "));
    text.replace(spaces, QStringLiteral(" "));
    return text.trimmed();
}

std::optional<LoadWords::Order> LoadWords::order(const QString &request)
{
    if (!RequestWords::linesUnder(request).isEmpty())
        return std::nullopt;
    const QString text = normalized(RequestWords::sentence(request));
    if (text.isEmpty())
        return std::nullopt;
    const LoadWordsLists &lists = loadWordsLists();
    if (loadWordsIsQuestion(text) && !lists.fixIt.matches(text))
        return std::nullopt;
    const bool b = lists.balance.matches(text);
    const bool s = lists.speedUp.matches(text);
    const bool g = lists.symptom.matches(text) && lists.fixIt.matches(text) && lists.mac.matches(text);
    const bool h
        = lists.symptom.matches(text) && lists.speedItUp.matches(text) && !lists.notTheMac.matches(text);
    const bool m = lists.freeMemory.matches(text);
    const bool any = b || s || g || h || m;
    bool o = false;
    if (lists.quitIdle.matches(text)) {
        const bool t = lists.tab.matches(text);
        if (t && !any)
            return std::nullopt;
        o = !(t && any);
    } else if (!any) {
        return std::nullopt;
    }
    const bool moving = b || s || g || h;
    if (lists.keepOpen.matches(text)) {
        if (!moving)
            return std::nullopt;
        return Order { true, LoadPlan::Quitting::never };
    }
    return Order { moving, m || o ? LoadPlan::Quitting::asked : LoadPlan::Quitting::underPressure };
}

} // namespace orvane::tools
