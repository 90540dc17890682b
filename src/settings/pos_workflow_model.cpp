/*
 * Keeps an in-memory copy of the stored workflow; load() refreshes it from storage, choose()
 * writes storage first, and both then emit changed().
 */
#include "settings/pos_workflow_model.h"
#include "core/customer_workflow.h"

PosWorkflowModel::PosWorkflowModel(QObject *parent) : QObject(parent), m_workflow(CustomerWorkflow::kAskFirst) {}

void PosWorkflowModel::load()
{
    m_workflow = CustomerWorkflow::stored();
    Q_EMIT changed();
}

void PosWorkflowModel::choose(const QString &value)
{
    CustomerWorkflow::store(value);
    m_workflow = value;
    Q_EMIT changed();
}
