#pragma once

#include <string>

class RezOdevi;

namespace testsupport {

// Fills the record as a successful reply for a Visa debit card of a large US
// issuer fills it, with the number as typed.
void fillAsSuccessfulReply(RezOdevi& record, const std::string& cardNumber, bool valid = true);

} // namespace testsupport
