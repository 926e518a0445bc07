/*
 * Sets every field of the record to fixed values. Only the card number and the validity come from
 * the caller, so two calls differ in nothing else.
 */
#include "tests/support/SampleLookup.h"

#include "app/RezOdevi.h"

namespace testsupport {

void fillAsSuccessfulReply(RezOdevi& record, const std::string& cardNumber, bool valid)
{
    record.setCardnumber(cardNumber);
    record.setValid(valid);
    record.setCardbrand("VISA");
    record.setCardcategory("CLASSIC");
    record.setCardtype("DEBIT");
    record.setCountry("UNITED STATES");
    record.setCountrycode("US");
    record.setCountrycode3("USA");
    record.setCurrencycode("USD");
    record.setIssuer("JPMORGAN CHASE BANK N.A.");
    record.setIssuerphone("+1 800 935 9935");
    record.setIssuerwebsite("https://www.chase.com");
}

} // namespace testsupport
