{a;b}. #minimize{0,a:a}.
