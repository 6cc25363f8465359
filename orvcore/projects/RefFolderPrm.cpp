#include "orvcore/projects/RefFolderPrm.h"

#include "platform/Scramble.h"
#include "platform/Strings.h"

namespace orvane {

RefFolderPrm::FtpParams RefFolderPrm::ParseRefFolderSpec(std::string_view entry) {
    const auto takeField = [&entry] {
        const std::size_t tab = entry.find('\t');
        const std::string_view field = entry.substr(0, tab);
        entry.remove_prefix(tab == entry.npos ? entry.size() : tab + 1);
        return field;
    };
    FtpParams params;
    params.host = takeField();
    params.user = takeField();
    params.password = DescriptStr(takeField()).value_or("");
    params.folder = entry;
    return params;
}

std::string RefFolderPrm::MakeRefFolderSpec(const FtpParams& params) {
    return Concat(params.host, "\t", params.user, "\t", EncriptStr(params.password), "\t", params.folder);
}

}  // namespace orvane
