/*
 * Wires the fakes into the owned Services object and installs it, keeping the pointer installed
 * before. The destructor puts that pointer back, so overlapping instances must end in reverse
 * order of creation.
 */
#include "tests/support/TestServices.h"

namespace testsupport {

TestServices::TestServices()
{
    m_services.setClock(m_clock);
    m_services.setMainQueue(m_queue);
    m_services.setHaptics(m_haptics);
    m_services.setReviewPrompt(m_reviewPrompt);
    m_services.setAppServices(m_appServices);
    m_services.setAnimationsEnabled(false);
    m_previous = platform::Services::install(&m_services);
}

TestServices::~TestServices()
{
    platform::Services::install(m_previous);
}

} // namespace testsupport
