/*
 * Builds the JSON request body, keeping the width a floating-point number.
 */
#include "printing/print_data.h"

Json PrintData::requestBody(const QString &orderId, double widthInMm)
{
    return Json{{"order_id", toStd(orderId)}, {"width_in_mm", widthInMm}};
}
