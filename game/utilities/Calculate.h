#pragma once
// Paging of lists shown a page at a time (the character select's item pages).
namespace Bontu::Utilities {

class Calculate {
public:
    // The page (from 0, at most 5) holding item `id` when pages hold `total` items;
    // 0 beyond six pages.
    static int GetStartId(int total, int id);
};

}  // namespace Bontu::Utilities
