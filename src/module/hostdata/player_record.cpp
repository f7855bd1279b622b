/*
 * Does the arithmetic on a record's number fields, which are held as text.
 */
#include "module/hostdata/player_record.h"

#include "module/common/saturating.h"
#include "module/common/text.h"

void AddToField(PlayerRecord& record, const RecordField& field, long long amount) {
    long long largest = 1;
    for (int digit = 0; digit < field.width; ++digit)
        largest *= 10;
    --largest;
    // Width 8 allows -9999999 to 99999999, width 2 allows -9 to 99, width 1 only 0 to 9.
    const long long smallest = -(largest / 10);  // the minus sign takes one of the field's places
    std::string& value = record.*field.value;
    const long long sum = SaturatedSum(WholeValue(value), amount);
    value = PlainNumber(sum > largest ? largest : sum < smallest ? smallest : sum);
}
