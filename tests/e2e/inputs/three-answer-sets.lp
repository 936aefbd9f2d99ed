% three answer sets: enumeration finishes
1 { p(1..3) } 1.
