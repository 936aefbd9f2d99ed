site(s1;s2;s3).
customer(c1;c2;c3;c4).
dist(c1,s1,1). dist(c1,s2,4). dist(c1,s3,6).
dist(c2,s1,3). dist(c2,s2,1). dist(c2,s3,5).
dist(c3,s1,5). dist(c3,s2,2). dist(c3,s3,2).
dist(c4,s1,7). dist(c4,s2,3). dist(c4,s3,1).
:- customer(C), site(F), serve(C,F), not dist(C,F,_).
