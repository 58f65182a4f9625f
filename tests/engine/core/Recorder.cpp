/*
 * Registers the recording component so that templates can create it by name.
 */
#include "CoreFixture.h"

BR_REGISTER_COMPONENT(CoreTest::Recorder)
