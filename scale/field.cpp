#include "scale/field.h"

namespace nuvaro {

const std::array<FieldInfo, kFieldCount>& Fields() {
    static constexpr std::array<FieldInfo, kFieldCount> kFields{{
        {Field::JobCode, "رمز العمل", FieldKind::Key},
        {Field::LevelCode, "رمز المستوى", FieldKind::Key},
        {Field::Degree, "الدرجة", FieldKind::Key},
        {Field::BaseSalary, "الراتب", FieldKind::Key},
        {Field::TransportAllowance, "النقل", FieldKind::Display},
        {Field::GrossTotal, "المجموع", FieldKind::Display},
        {Field::Increment, "العلاوة", FieldKind::Display},
        {Field::RetirementDeduction, "التقاعد", FieldKind::Display},
        {Field::NetSalary, "الصافي", FieldKind::Key},
        {Field::InternalMandate, "داخلي", FieldKind::Display},
        {Field::ExternalMandate, "خارجي", FieldKind::Display},
    }};
    return kFields;
}

}  // namespace nuvaro
