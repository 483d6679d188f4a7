/*
 * Holds the constant table from which NameOf and IsKey answer, both indexing it directly with the
 * enum value of a field.
 */
#include "scale/field.h"

namespace nuvaro {

const std::array<FieldInfo, kFieldCount>& Fields() {
    // Rows must keep the enum's order, as lookups go by position and do not check the row's own
    // `field`: with Degree and BaseSalary swapped, each would be shown under the other's name.
    static constexpr std::array<FieldInfo, kFieldCount> kFields{{
        {Field::JobCode, "رمز العمل", FieldKind::Key, "job code"},
        {Field::LevelCode, "رمز المستوى", FieldKind::Key, "level code"},
        {Field::Degree, "الدرجة", FieldKind::Key, "degree"},
        {Field::BaseSalary, "الراتب", FieldKind::Key, "base salary"},
        {Field::TransportAllowance, "النقل", FieldKind::Display, "transport allowance"},
        {Field::GrossTotal, "المجموع", FieldKind::Display, "total"},
        {Field::Increment, "العلاوة", FieldKind::Display, "increment"},
        {Field::RetirementDeduction, "التقاعد", FieldKind::Display, "retirement deduction"},
        {Field::NetSalary, "الصافي", FieldKind::Key, "net salary"},
        {Field::InternalMandate, "داخلي", FieldKind::Display, "internal mandate"},
        {Field::ExternalMandate, "خارجي", FieldKind::Display, "external mandate"},
    }};
    return kFields;
}

}  // namespace nuvaro
