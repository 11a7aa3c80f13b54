#pragma once

class TDM;

// Sample content for the demo database: a school, its year, classes, students,
// payment items, banks and a few months of bills, some of them paid.
void FillDemoData(TDM &dm);
