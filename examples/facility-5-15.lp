% 5 sites, 15 customers, capacity 5, seed 1
site(1..5).
customer(1..15).
dist(1,1,7). dist(1,2,1). dist(1,3,7). dist(1,4,9). dist(1,5,5).
dist(2,1,4). dist(2,2,8). dist(2,3,8). dist(2,4,7). dist(2,5,5).
dist(3,1,3). dist(3,2,7). dist(3,3,3). dist(3,4,7). dist(3,5,8).
dist(4,1,6). dist(4,2,8). dist(4,3,2). dist(4,4,5). dist(4,5,3).
dist(5,1,3). dist(5,2,1). dist(5,3,3). dist(5,4,2). dist(5,5,6).
dist(6,1,2). dist(6,2,5). dist(6,3,8). dist(6,4,2). dist(6,5,3).
dist(7,1,5). dist(7,2,8). dist(7,3,5). dist(7,4,4). dist(7,5,6).
dist(8,1,1). dist(8,2,3). dist(8,3,8). dist(8,4,3). dist(8,5,9).
dist(9,1,6). dist(9,2,4). dist(9,3,9). dist(9,4,2). dist(9,5,3).
dist(10,1,9). dist(10,2,7). dist(10,3,6). dist(10,4,7). dist(10,5,9).
dist(11,1,2). dist(11,2,2). dist(11,3,4). dist(11,4,4). dist(11,5,1).
dist(12,1,3). dist(12,2,4). dist(12,3,2). dist(12,4,7). dist(12,5,6).
dist(13,1,9). dist(13,2,2). dist(13,3,9). dist(13,4,5). dist(13,5,1).
dist(14,1,3). dist(14,2,1). dist(14,3,7). dist(14,4,6). dist(14,5,6).
dist(15,1,8). dist(15,2,2). dist(15,3,5). dist(15,4,4). dist(15,5,4).
:- site(F), #count { C : serve(C,F) } > 5.
