#include "orvcore/ui/projects/RepositoryKinds.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/QtText.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

struct KindRow {
    RepositoryKind kind;
    TextEntry name;
    RepositoryImplementation implementation;
};

/// In the order of `RepositoryKind`.
constexpr KindRow RepositoryKindIds[] = {
    {RepositoryKind::Central, Text::KindCentral, RepositoryImplementation::LocalRcs},
    {RepositoryKind::Alternate, Text::KindAlternate, RepositoryImplementation::LocalRcs},
    {RepositoryKind::Cvs, Text::KindCvs, RepositoryImplementation::Cvs},
    {RepositoryKind::Ftp, Text::KindFtp, RepositoryImplementation::Ftp},
    {RepositoryKind::SourceSafe, Text::KindSourceSafe, RepositoryImplementation::SourceSafe},
    {RepositoryKind::Internet, Text::KindInternet, RepositoryImplementation::Internet},
    {RepositoryKind::TeamFoundation, Text::KindTeamFoundation, RepositoryImplementation::TeamFoundation},
};

bool IsOffered(RepositoryKind kind) {
    if (kind == RepositoryKind::SourceSafe) return RCSSetup::TheSetup().vssRepositorySupport;
    return kind != RepositoryKind::TeamFoundation;
}

}  // namespace

RepositoryKind KindOf(RepositoryImplementation implementation, std::string_view root) {
    for (const KindRow& row : RepositoryKindIds) {
        if (row.implementation == implementation && !IsLocal(row.kind)) return row.kind;
    }
    const bool central = root.empty() || RCSSetup::TheSetup().IsWithinRepository(root);
    return central ? RepositoryKind::Central : RepositoryKind::Alternate;
}

RepositoryImplementation ImplementationOf(RepositoryKind kind) {
    return RepositoryKindIds[static_cast<int>(kind)].implementation;
}

void FillRepositoryKindCombo(QComboBox& combo, RepositoryKind selected) {
    for (const KindRow& row : RepositoryKindIds) {
        if (IsOffered(row.kind) || row.kind == selected) combo.addItem(ToQt(row.name), static_cast<int>(row.kind));
    }
    combo.setCurrentIndex(combo.findData(static_cast<int>(selected)));
}

RepositoryKind GetSelectedKind(const QComboBox& combo) {
    return static_cast<RepositoryKind>(combo.currentData().toInt());
}

bool CvsAddOnIsReady() {
    RCSSetup::RecommendAddOnDownload(AddOn::Id::Keldrin);
    return RCSSetup::IsAddOnInstalled(AddOn::Id::Keldrin);
}

void PointAtRecord(CvsUtils& connection, std::string_view recordRoot) {
    const std::vector<std::string_view> fields = Split(recordRoot, ':');
    connection.SetHost(fields.front());
    connection.SetRepRoot(fields.size() > 1 ? fields[1] : "");
}

}  // namespace orvane
