#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "orvcore/compare/report/RenderSettings.h"
#include "orvcore/compare/report/Segment.h"

namespace orvane {

/// An old line and a new one, each with its LF, compared word by word.
///
/// A word is made of letters, digits and "_"; in UTF-8 text, where letters cannot be told from their bytes, of
/// anything but white space.
class LinePair {
public:
    LinePair(std::string_view oldLine, std::string_view newLine, const RenderSettings& settings);

    /// How much the lines have in common, in characters; 0 when that is too little to show them as one line.
    std::size_t CanRefine() const;

    /// Both lines as one, in reading order. No segment is empty, and none splits a character. Lines of an HTML page
    /// whose marked words could not be shown without breaking a tag come back whole, the old before the new.
    std::vector<Segment> RefinePair() const;

private:
    /// The bytes [begin, end) of one line.
    struct Stretch {
        std::string_view line;
        std::size_t begin;
        std::size_t end;

        std::string_view Text() const { return line.substr(begin, end - begin); }
        std::string_view UpTo(std::size_t position) const { return line.substr(begin, position - begin); }
    };

    /// What is still to be accounted for, between the common text before it and the common text after it.
    struct Middles {
        Stretch old;
        Stretch now;
    };

    /// Text that both middles hold.
    struct Run {
        std::size_t oldBegin;
        std::size_t newBegin;
        std::size_t size;
    };

    Middles FindMiddles(std::string_view oldLine, std::string_view newLine) const;
    std::optional<Run> FindCommonRun(const Middles& middles) const;
    Run Extend(Run run, const Middles& middles) const;
    void TrimCommonLetters(Middles& words) const;
    void AppendChange(std::vector<Segment>& segments, std::string_view deleted, std::string_view added) const;

    bool IsWordAt(std::string_view line, std::size_t position) const;
    bool IsSingleWord(const Stretch& stretch) const;
    bool SplitsCharacter(std::string_view text, std::size_t position) const;
    std::size_t Length(std::string_view text) const;
    std::string_view FirstCharacters(std::string_view text, std::size_t count) const;

    bool utf8_;
    bool html_;
    bool hasReferences_;  ///< Character references such as "&amp;" may occur, and must stay in one piece.
    bool bothLinked_;
    Middles middles_;
};

}  // namespace orvane
