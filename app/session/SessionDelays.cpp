/*
 * Divides waits by one shared divisor: once shortened, 250 gives 50.
 */
#include "SessionDelays.h"

namespace {
int divisor = 1;
} // namespace

void SessionDelays::shortenForTests() {
    divisor = 5;
}

int SessionDelays::of(int ms) {
    return ms / divisor;
}
