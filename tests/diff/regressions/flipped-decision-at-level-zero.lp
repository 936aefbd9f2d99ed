% The second answer set's last decision, flipped to level 0, is later the atom of a
% conflict at level 1: the learned constraint must not take that fact for its
% asserting literal (the search ended early and missed the empty answer set).
c :- #sum{2,e0: b; -2,e1: a} >= 2.
a :- c, not a.
{b; a}.
