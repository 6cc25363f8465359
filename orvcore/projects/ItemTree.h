#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// What a tree control shows. An item names its parent, which may come later in the list; one whose parent is empty
/// or absent stands at the top.
struct ItemTree {
    enum class Image { None = 0, Project = 1, Folder = 2 };

    struct Item {
        std::string name;
        std::string parent;
        Image image = Image::None;

        bool operator==(const Item&) const = default;
    };

    std::vector<Item> items;
    std::string selected;  ///< The name of an item, or empty.

    void ResetItems() { *this = {}; }
    void InitItem(std::string_view name, std::string_view parent = {}, Image image = Image::None) {
        items.push_back({std::string(name), std::string(parent), image});
    }
};

}  // namespace orvane
