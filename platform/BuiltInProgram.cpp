#include "platform/BuiltInProgram.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Ascii.h"

namespace orvane {
namespace {

struct Table {
    std::mutex mutex;
    std::vector<const BuiltInProgram*> programs;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

BuiltInProgram::BuiltInProgram(std::string_view fileName, Main main) : fileName_(fileName), main_(std::move(main)) {
    Table& table = TheTable();
    const std::scoped_lock lock(table.mutex);
    table.programs.insert(table.programs.begin(), this);
}

BuiltInProgram::~BuiltInProgram() {
    Table& table = TheTable();
    const std::scoped_lock lock(table.mutex);
    std::erase(table.programs, this);
}

std::optional<BuiltInProgram::Main> BuiltInProgram::Find(std::string_view program) {
    const std::string_view fileName = program.substr(program.find_last_of("\\/") + 1);
    Table& table = TheTable();
    const std::scoped_lock lock(table.mutex);
    const auto found = std::ranges::find_if(
        table.programs, [&](const BuiltInProgram* builtIn) { return EqualsNoCase(builtIn->fileName_, fileName); });
    if (found == table.programs.end()) return std::nullopt;
    return (*found)->main_;
}

}  // namespace orvane
