/*
 * Tests six half-open ranges in turn, so GetStartId(8, 17) gives 2.
 */
#include "game/utilities/Calculate.h"

namespace Bontu::Utilities {

int Calculate::GetStartId(int total, int id) {
    for (int k = 0; k <= 5; ++k)
        if (k * total <= id && id < (k + 1) * total) return k;
    return 0;
}

}  // namespace Bontu::Utilities
