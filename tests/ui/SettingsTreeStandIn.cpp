// The settings tree's constructor, for as long as this suite builds without
// the settings store's implementation. Weak, so that the real one wins the
// moment it is linked; delete this file once it is.

#include "settings/clsConfiguration.h"

namespace kb {

[[gnu::weak]] clsConfiguration::clsConfiguration() = default;

} // namespace kb
