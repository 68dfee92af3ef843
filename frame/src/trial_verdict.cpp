// The trial program's verdict line: "passed", "exit CODE" or "exit CODE
// done", "signal NUMBER", "cpu", "blocked", "error NUMBER".
#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "trial.h"

namespace dtmframe::trial {
namespace {

// Turns a verdict into a line of text and reads such a line back, both through this one table, so
// that the two directions agree on the words. The trial program adds the newline itself after the
// line; the reader takes none, as "passed" with a newline matches no word.
constexpr std::pair<Verdict::Kind, std::string_view> kVerdictWords[] = {
    {Verdict::Passed, "passed"}, {Verdict::Exited, "exit"},     {Verdict::Signalled, "signal"},
    {Verdict::OverCpu, "cpu"},   {Verdict::Blocked, "blocked"}, {Verdict::Failed, "error"},
};

bool takesNumber(Verdict::Kind kind)
{
    return kind == Verdict::Exited || kind == Verdict::Signalled || kind == Verdict::Failed;
}

}  // namespace

std::string verdictLine(const Verdict& verdict)
{
    std::string line;
    for (const auto& [kind, word] : kVerdictWords)
        if (kind == verdict.kind) line = word;
    if (takesNumber(verdict.kind)) line += ' ' + std::to_string(verdict.number);
    if (verdict.kind == Verdict::Exited && verdict.done) line += " done";
    return line;
}

std::optional<Verdict> readVerdict(std::string_view line)
{
    // Without a space find gives npos and substr takes the whole line, as for "cpu".
    const std::string_view word = line.substr(0, line.find(' '));
    Verdict verdict;
    const auto known = std::find_if(std::begin(kVerdictWords), std::end(kVerdictWords), [&](const auto& w) { return w.second == word; });
    if (known == std::end(kVerdictWords)) return std::nullopt;
    verdict.kind = known->first;
    std::string_view rest = line.substr(word.size());
    if (takesNumber(verdict.kind)) {
        // "exit" and "exit " end here, before rest[1] could be read past the end; from_chars alone
        // would accept a minus sign.
        if (rest.size() < 2 || rest[0] != ' ' || rest[1] == '-' || rest[1] == '+') return std::nullopt;
        const auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), verdict.number);
        if (error != std::errc()) return std::nullopt;
        // Of "exit 3 done" this leaves " done".
        rest.remove_prefix(std::size_t(end - rest.data()));
    }
    if (verdict.kind == Verdict::Exited && rest == " done") {
        verdict.done = true;
        rest = {};
    }
    // Text left over refuses the line: "signal 9 done" fails, since " done" is consumed for an
    // exit alone.
    if (!rest.empty()) return std::nullopt;
    return verdict;
}

}  // namespace dtmframe::trial
