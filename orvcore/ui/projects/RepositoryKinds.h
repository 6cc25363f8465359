#pragma once

#include <string_view>

#include <QComboBox>

#include "orvcore/projects/ProjectPrm.h"

// What the General page and the repository dialog share.
namespace orvane {

/// The kinds of repository as the user chooses among them: a local one is central or alternate.
enum class RepositoryKind { Central, Alternate, Cvs, Ftp, SourceSafe, Internet, TeamFoundation };

/// `root` decides between the local kinds: one that is empty or lies in the central repository is central.
RepositoryKind KindOf(RepositoryImplementation implementation, std::string_view root);
RepositoryImplementation ImplementationOf(RepositoryKind kind);
inline bool IsLocal(RepositoryKind kind) {
    return ImplementationOf(kind) == RepositoryImplementation::LocalRcs;
}

/// Lists the kinds on offer, and `selected` even when it is not one of them.
void FillRepositoryKindCombo(QComboBox& combo, RepositoryKind selected);
RepositoryKind GetSelectedKind(const QComboBox& combo);

/// Offers to install the CVS add-on when it is missing; true when it is there afterwards.
bool CvsAddOnIsReady();
/// Takes host and repository root from the root of a repository record, "host:root".
void PointAtRecord(CvsUtils& connection, std::string_view recordRoot);

}  // namespace orvane
