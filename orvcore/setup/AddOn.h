#pragma once

#include <string_view>

namespace orvane {

/// The product and its add-ons, as the add-on manager knows them.
struct AddOn {
    enum class Id {
        Keldrin = 0,  ///< The CVS client. Built in.
        Pimbrel = 1,  ///< HTML and XML comparison. Built in.
        Tavrish = 2,  ///< Excel comparison.
        Orvane = 4,   ///< The product itself.
        Lunder = 5,   ///< The web repository browser.
    };

    static std::string_view GetAddOnName(Id id);
};

}  // namespace orvane
