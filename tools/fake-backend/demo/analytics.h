#pragma once
class FakeBackend;

// The store's sales analytics over a seeded year of daily sales up to today: revenue and order
// count per day, month or year, sentiment per week, month or year, and orders by order method and
// payment method over the asked period. Each query honours "type", the dates, "year" and "month".
void installDemoAnalytics(FakeBackend &backend);
