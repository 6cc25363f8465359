/*
 * Sets up a product list from the setup and answers the help requests of its reports. DoReport
 * stores the two topics before it hands over to ReportList, because ReportHelp reads them from the
 * members.
 */
#include "orvcore/setup/VHListCtrl.h"

#include <iterator>

#include "orvcore/setup/RcsSetup.h"

namespace orvane {
namespace {

constexpr int ReportsTopic = 1790;

}  // namespace

VHListCtrl::VHListCtrl() {
    productName = "Orvane";
    productUrl = RCSSetup::ProductUrl;
    InitColours();
}

void VHListCtrl::InitColours() {
    const SysParam& colours = RCSSetup::TheSetup().sysParam;
    normalColours = {colours.clrFgNormal, colours.clrBgNormal};
    alertColours = {colours.clrFgAlert, colours.clrBgAlert};
    actionColours = {colours.clrFgAction, colours.clrBgAction};
}

bool VHListCtrl::DoReport(int helpId, int hlHelpId, std::string_view command) {
    helpId_ = helpId;
    hlHelpId_ = hlHelpId;
    return ReportList::DoReport(command);
}

bool VHListCtrl::ReportHelp(ContextHelpId part) const {
    // With both ids at 0, index 0 and index 6 open topic 1790, index 1 opens 1800, and 7 is
    // refused.
    const int topics[] = {helpId_, 1800, 1810, 1820, 1830, 1840, hlHelpId_};
    const auto index = static_cast<std::size_t>(part);
    if (index >= std::size(topics)) return false;
    RCSSetup::DoContextHelp(topics[index] != 0 ? topics[index] : ReportsTopic);
    return true;
}

}  // namespace orvane
